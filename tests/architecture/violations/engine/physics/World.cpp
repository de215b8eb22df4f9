// A fixture for the layer check: Box2D, private, in a physics source.
#include "engine/physics/World.h"

#include <box2d/box2d.h>
