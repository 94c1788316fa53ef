#include "CurrentApplicationIniSettings.h"
