// The tunnel effect on plain memory: tables once per run, then a motion offset and one remap
// per frame, each on as many threads as the run's size calls for.
#ifndef TUNNEL_TUNNEL_H
#define TUNNEL_TUNNEL_H

#include "Fold.h"
#include "Geometry.h"
#include "IndexTable.h"
#include "Motion.h"
#include "Render.h"
#include "Tables.h"
#include "ThreadPlan.h"
#include "WorkerPool.h"

#endif
