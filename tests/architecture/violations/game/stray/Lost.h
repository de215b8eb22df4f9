#pragma once
// A fixture for the layer check: a folder that is in no layer.
