#ifndef TUNNEL_TUNNEL_H
#define TUNNEL_TUNNEL_H

// The tunnel effect on plain memory: tables once per run, then a motion offset and one remap
// per frame.
#include "Fold.h"
#include "Geometry.h"
#include "Motion.h"
#include "Render.h"
#include "Tables.h"

#endif
