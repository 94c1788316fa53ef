#include "GeneralUtilities.h"
