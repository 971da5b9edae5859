// Writes a few values through the data library and reads them back: the
// library links and runs from a project that includes Zindle.

#include <cstdint>
#include <cstdio>
#include <string>

#include "DataLib/DataReader.h"
#include "DataLib/DataWriter.h"

int main()
{
    Tando::DataWriter writer;
    writer.OpenMemory(64);
    writer.WriteLong(123456);
    writer.WriteString("zindle");
    Tando::DataReader reader;
    reader.OpenMemory(writer.GetDataPtr(), writer.GetDataLen(), false);
    const uint32_t number = reader.ReadLong();
    std::string text;
    reader.ReadString(text);
    if (number != 123456 || text != "zindle") {
        std::fprintf(stderr, "read back %u and %s\n", static_cast<unsigned>(number), text.c_str());
        return 1;
    }
    std::printf("datalib works inside another project\n");
    return 0;
}
