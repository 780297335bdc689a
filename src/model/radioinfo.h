#pragma once
// The radio's model and service data, as the radio-information window shows it.

#include "model/fixedtext.h"
#include "model/record.h"

#include <QString>

namespace lx {

struct RadioInfoData {
    QString InfoModel;
    Int InfoBandIdx = 0;
    QString SalesArea;          // up to 4 characters
    FixedText<16> SerialNo;
    FixedText<16> FactoryDate;
    FixedText<16> RepairDate;
    FixedText<96> RepairReason;
    QString VersionText;
    FixedText<8> BatchNo;
    FixedText<4> CustomerCode;
    FixedText<16> DealerCode;
    FixedText<16> StockInDate;
    FixedText<16> SaleDate;
    FixedText<16> HandledBy;
    // The service fields above came from a radio's information area, not from
    // the defaults of a new configuration.
    bool fromRadio = false;
};

} // namespace lx
