#include "HexStringConverter.h"
