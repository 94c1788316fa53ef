#include "KelvoTab.h"
