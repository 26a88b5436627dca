// The hidden names outputs are written under until whole: ".NAME.STATION.PID-N.part". STATION
// tells which machine and which process namespace wrote it (the kernel's boot id and the inode of
// the writer's PID namespace), so that a station looks up the writer of a left temporary file only
// where the process id means the same process to it: on its own machine, in its own namespace. A
// station in a container or on another machine sharing the account folder sees none of the
// others' processes and must not take their files for left ones.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace suite {

// Older than this, a temporary output file is left whoever wrote it: no output is written for
// so long (a print or export of the largest list takes seconds).
inline constexpr std::chrono::hours kTemporaryOutputLifetime{24};

// This station: "<boot id, 16 hex digits>n<PID namespace inode>"; empty when the system tells
// neither, and then no file is taken for this station's own.
std::string ThisStation();

// The temporary name of the output file `output` (its name alone) for this process.
std::string TemporaryOutputName(const std::string& output, unsigned counter);

struct TemporaryWriter {
    std::string station;
    pid_t pid = 0;
};

// The writer a temporary output name tells; nothing for any other name.
std::optional<TemporaryWriter> WriterOfTemporary(const std::string& name);

}  // namespace suite
