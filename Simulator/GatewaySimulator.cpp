#include "GatewaySimulator.h"
