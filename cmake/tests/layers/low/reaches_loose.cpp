#include "loose/loose.h"
