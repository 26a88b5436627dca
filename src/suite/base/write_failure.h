// Why a file or folder could not be written, in the words a person acts on, for the errno values
// a write ends with: a full disk, no right to the folder, a read-only disk, a missing folder.
#pragma once

#include <string>

namespace suite {

// "磁盘已满, 请腾出磁盘空间后再试"; `folder` names the folder where the cause lies in it
// ("没有写入文件夹 output 的权限, …").
std::string WriteFailureWords(int error, const std::string& folder);

}  // namespace suite
