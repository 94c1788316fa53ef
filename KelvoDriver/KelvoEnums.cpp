#include "KelvoEnums.h"
