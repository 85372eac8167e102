#include "geometry/chain.h"
