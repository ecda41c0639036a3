#pragma once
// The bit set of transfer operations of drag and drop, the clipboard and transfer handlers.

namespace VelUI {

using TransferAction = unsigned int;

inline constexpr TransferAction kTransferNone = 0;
inline constexpr TransferAction kTransferMove = 1;
inline constexpr TransferAction kTransferCopy = 2;
inline constexpr TransferAction kTransferLink = 4;
inline constexpr TransferAction kTransferDelete = 8;

} // namespace VelUI
