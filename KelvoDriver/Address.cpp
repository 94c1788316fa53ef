#include "Address.h"
