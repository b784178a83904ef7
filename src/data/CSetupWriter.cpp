#include "data/CSetupWriter.h"

#include <cstdio>

#include "platform/Format.h"

namespace varnel {

namespace {

// Text from outside (a path, a model name) kept on its one line, so it cannot
// start a section or a key of its own.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = '?';
    return text;
}

} // namespace

void CSetupWriter::Add(const std::string& text)
{
    for (char c : text) {
        if (c == '\n')
            m_strText += "\r\n";
        else
            m_strText += c;
    }
}

void CSetupWriter::Begin(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    Add("; Save the configuration setting for Varnel\n");
    Add("; Please read the Readme.txt for detail\n\n");
    Add("; File : " + OneLine(path) + "\n");
    Add(Format("; Date : %4d-%02d-%02d\n", year, month, day));
    Add(Format("; Time : %02d:%02d:%02d\n", hour, minute, second));
}

void CSetupWriter::Section(const std::string& name)
{
    Add("\n\n[" + name + "]\n\n");
}

void CSetupWriter::Key(const std::string& key, int value)
{
    Add(key + "\t= " + std::to_string(value) + "\n");
}

void CSetupWriter::Key(const std::string& key, int value, const std::string& name)
{
    Add(key + "\t= " + std::to_string(value) + "\t; " + OneLine(name) + "\n");
}

} // namespace varnel
