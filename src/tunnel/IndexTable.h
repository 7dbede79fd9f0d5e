// The start's index table, made in bands on the worker pool with no depth table.
#ifndef TUNNEL_INDEX_TABLE_H
#define TUNNEL_INDEX_TABLE_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

class WorkerPool;

// The start of a run on `threads` threads of pool: index[] ends as makeTables then foldTables
// would leave the angle table, with no depth table of pixelCount(g) entries ever made. Each band
// of rows is filled and folded by one thread, so a fresh allocation's pages are first touched by
// the thread that fills them. The same results and checks as makeTables: false when it is false.
bool makeIndexTable(WorkerPool& pool, int threads, Geometry g, int32_t* index);

} // namespace tunnel

#endif
