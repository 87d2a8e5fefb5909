#pragma once
// Reads a fuzz input as a sequence of values: single bytes, and pieces of a
// length given by the byte before them. Past the end every read is empty.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    QByteArray take(size_t n)
    {
        const size_t k = n < m_size - m_pos ? n : m_size - m_pos;
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), int(k));
        m_pos += k;
        return out;
    }
    // A piece whose length is the next byte.
    QByteArray piece() { return take(byte()); }
    QByteArray rest() { return take(m_size - m_pos); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
