#pragma once
// The radio-information area (radio addresses 5120..5631, read by a RadioInfo
// transfer) as the radio-information window shows it.

#include "model/radioinfo.h"
#include "model/record.h"

#include <array>

namespace lx::link {

constexpr int kInfoSize = 512;
using InfoImage = std::array<Byte, kInfoSize>;

// Offsets inside the area (radio address - 5120) and widths of its fields.
constexpr int kInfoSalesArea = 0, kInfoSalesAreaLen = 4;
constexpr int kInfoBatchNo = 16, kInfoBatchNoLen = 8;
constexpr int kInfoCustomerCode = 32, kInfoCustomerCodeLen = 4;
constexpr int kInfoPassword = 44, kInfoPasswordLen = 4;  // the programming password
constexpr int kInfoSerialNo = 48;
constexpr int kInfoFactoryDate = 64;
constexpr int kInfoRepairDate = 80;
constexpr int kInfoRepairReason = 96, kInfoRepairReasonLen = 96;
constexpr int kInfoDealerCode = 448;
constexpr int kInfoStockInDate = 464;
constexpr int kInfoSaleDate = 480;
constexpr int kInfoHandledBy = 496;
constexpr int kInfoDateLen = 16;  // serial number, dates, dealer code, handled by

// Fills the service fields of `r` from the area. The model, band and version
// fields are not in the area and keep their values.
void decodeInfoImage(const InfoImage &area, RadioInfoData &r);

} // namespace lx::link
