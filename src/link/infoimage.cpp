/*
 * Turns the 512-byte radio-information area into the service fields of a RadioInfoData. takeField
 * cuts each field at its offset, stopping at a 0 or 0xFF byte, at its width or at the area's end.
 * decodeFixed does the same for a FixedText, using its capacity N as the width.
 */
#include "link/infoimage.h"

namespace lx::link {

namespace {

// Bytes from `offset` on, ending before the first 0 or 255 byte or after `width`.
QByteArray takeField(const InfoImage &area, int offset, int width)
{
    QByteArray out;
    for (int i = offset; i < offset + width && i < kInfoSize; ++i) {
        const Byte b = area[std::size_t(i)];
        if (b == 0x00 || b == 0xFF)
            break;
        out.append(char(b));
    }
    return out;
}

template <std::size_t N>
void decodeFixed(FixedText<N> &field, const InfoImage &area, int offset)
{
    field.setWithNul(TrimFixed(takeField(area, offset, int(N))));
}

} // namespace

void decodeInfoImage(const InfoImage &a, RadioInfoData &r)
{
    r.SalesArea = QString::fromLatin1(takeField(a, kInfoSalesArea, kInfoSalesAreaLen));
    decodeFixed(r.SerialNo, a, kInfoSerialNo);
    decodeFixed(r.FactoryDate, a, kInfoFactoryDate);
    decodeFixed(r.BatchNo, a, kInfoBatchNo);
    decodeFixed(r.CustomerCode, a, kInfoCustomerCode);
    decodeFixed(r.RepairDate, a, kInfoRepairDate);
    decodeFixed(r.DealerCode, a, kInfoDealerCode);
    decodeFixed(r.StockInDate, a, kInfoStockInDate);
    decodeFixed(r.SaleDate, a, kInfoSaleDate);
    decodeFixed(r.HandledBy, a, kInfoHandledBy);
    decodeFixed(r.RepairReason, a, kInfoRepairReason);
    // Set only once every field has been filled from the area.
    r.fromRadio = true;
}

} // namespace lx::link
