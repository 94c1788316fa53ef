#include "PathProvider.h"
