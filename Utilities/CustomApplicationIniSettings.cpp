#include "CustomApplicationIniSettings.h"
