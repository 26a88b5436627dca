/*
 * Turns the errno of a failed write into one sentence for the person, naming the folder where the
 * cause lies in it.
 */
#include "suite/base/write_failure.h"

#include <cerrno>

namespace suite {

std::string WriteFailureWords(int error, const std::string& folder) {
    switch (error) {
        case ENOSPC:
            return "磁盘已满, 请腾出磁盘空间后再试";
        case EDQUOT:
            return "磁盘配额已用完, 请腾出空间或请管理员加大配额后再试";
        case EFBIG:
            return "文件超出允许的大小, 请缩小范围后再试";
        case EACCES:
        case EPERM:
            return "没有写入文件夹 " + folder + " 的权限, 请管理员开放权限或换一个文件夹";
        case EROFS:
            return "文件夹 " + folder + " 所在的磁盘只读, 请换一个文件夹";
        case ENOENT:
        case ENOTDIR:
            return "文件夹 " + folder + " 不存在或不是文件夹";
        case ENAMETOOLONG:
            return "文件名过长";
        case EIO:
            return "磁盘读写出错, 请检查磁盘";
        // An errno with no sentence of its own keeps its number in the text: 24 gives "写入出错 (错误号
        // 24)".
        default:
            return "写入出错 (错误号 " + std::to_string(error) + ")";
    }
}

}  // namespace suite
