#include "TesterWindow.h"
