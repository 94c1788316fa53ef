#include "CommonIniSettings.h"
