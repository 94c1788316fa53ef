#include "HostValidator.h"
