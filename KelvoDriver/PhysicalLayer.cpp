#include "PhysicalLayer.h"
