#include "InitSettings.h"
