#pragma once
// A fixture for the layer check: a module of headers only.
