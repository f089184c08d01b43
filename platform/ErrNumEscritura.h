#pragma once
// Error numbers of writing fixed-record files, beside those of AppError.h.
namespace ErrNum {
constexpr long Overflow = 6;   // a value that does not fit its fixed field
constexpr long DiskFull = 61;  // the disk is full
}  // namespace ErrNum
