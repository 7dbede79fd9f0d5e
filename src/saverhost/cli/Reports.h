// The lines that tell a person what a command did: the measured runs, the files written, and a
// signal that stopped the work early.
#ifndef SAVERHOST_REPORTS_H
#define SAVERHOST_REPORTS_H

#include "cli/CommandLine.h"
#include "run/LiveRun.h"
#include "run/SaverRunner.h"

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace saverhost {

// A line of the report, unless --quiet: on standard output, or on standard error while standard
// output carries an output's bytes.
void say(const Options& options, const std::string& line);

// "Drew N frames of WxH in S s: F frames per second, M ms per Draw".
std::string formatReport(const RunReport& report, int32 width, int32 height);

// A line for each size each monitor was drawn at, each naming its monitor; a run on one output
// reads as a run to files does.
void sayStretches(const Options& options, const std::vector<DrawnStretch>& stretches);

// Says that a signal stopped the work early, and what of it is kept (detail); returns the exit
// status that tells a script so, 128 + the signal.
int reportInterrupted(const std::string& detail);

} // namespace saverhost

#endif
