#include "MessageQueue.h"
