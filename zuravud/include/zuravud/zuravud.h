// The installation library Zuravud: what its callers include.
#pragma once

#include "zuravud/dialup.h"
#include "zuravud/w2kmdm.h"
#include "zuravud/w9xmdm.h"
#include "zuravud/wntmdm.h"
#include "zuravud/zuravud_types.h"
