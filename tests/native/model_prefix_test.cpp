#include "faxsheet/base/model_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string PrefixOf(const std::string& upperPath)
{
    const std::string base = ModuleBaseName(upperPath.data(), upperPath.size());
    std::u16string wide(base.begin(), base.end());
    char16_t prefix[kModelPrefixUnits];
    std::fill(std::begin(prefix), std::end(prefix), u'\xFFFF');
    ModelPrefixFromBaseName(wide.c_str(), prefix);
    EXPECT_EQ(prefix[kModelPrefixUnits - 1], 0);
    return std::u16string(prefix);
}

TEST(ModelPrefix, DerivesThePrefixFromTheUpperCasedFileName)
{
    struct Case {
        const char* path;
        const char16_t* prefix;
    } cases[] = {
        {"C:\\DRIVERS\\ABCREC.DLL", u"ABC"},
        {"C:\\DRIVERS\\RECEIPT.DLL", u"EIPT"},
        {"C:\\DRIVERS\\RERECC.DLL", u""},
        {"C:\\DRIVERS\\FAX.DLL", u"FAX"},
        {"FAX", u"FAX"},                              // no folder, no extension
        {"C:\\REC.DIR\\AX100REC.DLL", u"AX100"},      // folders never take part
        {"D:\\X\\MY.MODEL.DLL", u"MY.MODEL"},         // only the last dot ends the name
        {"C:\\A/B\\C/LXREC.DLL", u"LX"},              // either separator
        {"Z:LXREC.DLL", u"LX"},                       // drive without folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrefixOf(c.path), c.prefix) << c.path;
}

TEST(ModelPrefix, LongNamesAreCutAfterRemovingRec)
{
    const std::string folder = "C:\\" + std::string(300, 'F') + "\\";
    // "REC" at the end of a long name is removed before the cut to 31.
    const std::string model(40, 'M');
    EXPECT_EQ(PrefixOf(folder + model + "REC.DLL"), std::u16string(31, u'M'));
    EXPECT_EQ(PrefixOf(folder + "AX100REC.DLL"), u"AX100");
    EXPECT_EQ(PrefixOf(std::string(2000, 'Q')), std::u16string(31, u'Q'));
}

} // namespace
