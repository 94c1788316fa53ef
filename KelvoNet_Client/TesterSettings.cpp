#include "TesterSettings.h"
