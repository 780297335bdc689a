#pragma once
// The channel the two channel windows share. While the table is open it is
// the table's current row: the edit window shows it, and a channel picked in
// the edit window moves the table there. Neither window knows the other.

#include <QObject>

namespace lx {

class ChannelCursor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The table's current row (1..129), or 0 while no table is open.
    int channel() const { return channel_; }

    // The table entered a row.
    void tableAt(int ch);
    // The table went away: the edit window keeps its channel.
    void tableClosed() { channel_ = 0; }
    // The edit window picked a channel; the table follows when it is open.
    void pick(int ch);

signals:
    void moved(int ch);   // the table's row, for the edit window
    void picked(int ch);  // the edit window's choice, for the table

private:
    int channel_ = 0;
};

} // namespace lx
