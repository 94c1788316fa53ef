#include "HandshakeHash.h"
