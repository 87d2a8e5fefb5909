#pragma once
// The window's cached images of the channel records of each view: the
// signature, then the record of channel ch at 5 + size x (ch - 1), then two
// spare bytes. The output image supplies the records of a saved mode file.
#include <QByteArray>

class ModeImageCache {
public:
    static constexpr int kChannels = 17;
    static constexpr int kOutputRecordSize = 216;
    static constexpr int kInputRecordSize = 212;
    static constexpr int kOutputImageSize = 5 + kChannels * kOutputRecordSize + 2;  // 3679
    static constexpr int kInputImageSize = 5 + kChannels * kInputRecordSize + 2;    // 3611

    ModeImageCache();

    // Zeroes the image of the view and writes the signature.
    void clear(bool inputView);
    // Stores a record of channel 1..17; a record of the wrong size or a channel
    // outside 1..17 is refused.
    bool setRecord(bool inputView, int channel, const QByteArray& record);
    QByteArray record(bool inputView, int channel) const;
    // True once the output view was cached at least once.
    bool outputFilled() const { return m_outputFilled; }

    const QByteArray& outputImage() const { return m_output; }
    const QByteArray& inputImage() const { return m_input; }

private:
    QByteArray m_output;
    QByteArray m_input;
    bool m_outputFilled = false;
};
