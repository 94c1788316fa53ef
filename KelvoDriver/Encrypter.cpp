#include "Encrypter.h"
