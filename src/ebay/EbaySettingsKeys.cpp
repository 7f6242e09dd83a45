/*
 * Describes in constant tables how the eBay window's controls map to stored settings, so that code
 * handling settings can walk rows instead of naming each control. A row ties a section and key
 * name to a control, a kind and a default, and step() sorts the rows into three groups by section.
 * A second table gives the selection lists their own sections, and a third links the title tokens
 * to their check boxes and edit fields. The tables are built on first use and never change
 * afterwards, so the references and pointers handed out stay valid while the program runs.
 */
#include "ebay/EbaySettingsKeys.h"

namespace EbaySettingsKeys {

namespace {

// The only section with Tag rows. LangID and RegionID carry nullptr where every other row has a
// default text, so code that uses the default has to allow for null.
const char* const L = "SetLocalization";
// Holds the one RadioIndex row, where three radio buttons share the single key Check_2. The groups
// of three in section U are spread over two keys each instead.
const char* const Cars = "SetPageBrandOfCars";
// A single row, CheckBox1, with the default "1"; most check boxes in the table default to "0".
const char* const Trade = "SetPageTradeGroup";
// The options beside the part brand list, a different section from B: step() puts this one under
// ListOptions and B under Remaining.
const char* const PartBrands = "SetPageBrandOfParts";
// The default of its only row, Edit3, is the same text as
// EbayReferenceWorkbooks::NoWorkbookChosen. LoadListAdditionalColumns compares against that
// constant to stay silent while no workbook is chosen, so the two have to change together;
// otherwise an untouched field would be logged as a missing file.
const char* const Columns = "SetPageAdditionalColumns";
// Edit_1 to Edit_10 follow the field order of EbayPriceColumns and not the numbers of the combo
// boxes: Edit_5 is ComboBox8 for the EAN, Edit_6 is ComboBox13 for the item id, and Edit_7 goes
// back to ComboBox9 for the start price.
const char* const Prices = "SetPagePriceList";
// Its only row is Edit88, whose text FindEbayCategoryId falls back to when no category row
// matches. The row stands between the price-list rows, so the rows of Prices are not one unbroken
// block.
const char* const Categories = "SetPageCategoriesProduct";
// The spelling "SeparatTable" is part of the section name, here and in the sections below.
// Correcting it would look for settings under a different name and miss those already stored.
const char* const B = "SetPageSeparatTable_Brands";
const char* const C = "SetPageSeparatTable_Category";
// Key numbers have gaps: Check_10 is followed by Check_12. They are fixed names and not positions,
// so renumbering would attach stored values to other controls.
const char* const K = "SetPageSeparatTable_ktype";
// The largest block. Key and control numbers do not correspond: Check_48 happens to be CheckBox48,
// while Check_49 is CheckBox80. The edit fields named by the title tokens are stored here as
// Edit_19 to Edit_26.
const char* const P = "SetPageSeparatTable_Parts";
// Rows are not in the order of their key numbers here: Check_10 comes after Check_12, and Edit_8
// before Edit_5.
const char* const I = "SetPageSeparatTable_Images";
// Check_9 with Check_29, and Check_20 with Check_30, each describe one group of three radio
// buttons, so the rows of such a couple have to stay in that order.
const char* const U = "SetPageSeparatTable_UsedParts";
const char* const G = "SetPageGroupData";

// eBay's item-description service, the frame source of a part's description.
const char* const DescriptionService = "https://vi.vipr.ebaydesc.com/ws/eBayISAPI.dll?ViewItemDescV4";

using enum Kind;

} // namespace

// Chooses the step from the section alone, so all keys of one section fall into the same step
// whatever their kind or control. The comparison is exact and counts letter case.
Step Key::step() const {
    const QString s = sectionName();
    if (s == QLatin1String(L))
        return Step::Localisation;
    if (s == QLatin1String(Cars) || s == QLatin1String(Trade) || s == QLatin1String(PartBrands) ||
        s == QLatin1String(Columns))
        return Step::ListOptions;
    // Everything not named above lands here: price lists, categories and the sections B to G. A
    // new section also ends up here unless it is added to one of the tests.
    return Step::Remaining;
}

// One row per stored key: section, key name, control, kind and default, then the extra names some
// kinds need, such as the partner button of a RadioPair or the item prefix of a list. For example,
// ItemNewLineSeparator covers RadioButton3 and RadioButton4 with the default "1". Names like
// Edit_1 recur in many sections, so only section and name together identify a key. The QuotedText
// rows hold separators, whose defaults may begin or end with a blank, as " | " does. Rows of the
// same step() stand together: localisation first, then the list options, then the rest.
const QList<Key>& all() {
    // clang-format off
    static const QList<Key> keys = {
    {L, "LangID", "ComboBox1", Tag, nullptr},
    {L, "RegionID", "ComboBox2", Tag, nullptr},
    {L, "Separator", "ComboBox3", Index, "0"},
    {L, "PathToExport", "Edit4", Text, ""},
    {L, "SeparatorNewLine", "Edit89", Text, "%0d%0a"},
    {L, "ItemNewLineSeparator", "RadioButton3", RadioPair, "1", "RadioButton4"},

    {Cars, "Check_2", "RadioButton17", RadioIndex, "0", "RadioButton18", "RadioButton19"},
    {Cars, "Check_3", "CheckBox2", Checked, "0"},
    {Cars, "Edit_1", "Edit1", Text, "path to file-filter"},
    {Trade, "Check_1", "CheckBox1", Checked, "1"},
    {PartBrands, "Check_2", "CheckBox4", Checked, "0"},
    {PartBrands, "Edit_1", "Edit2", Text, "path to file-filter"},
    {Columns, "Edit_1", "Edit3", Text, "path to file"},

    {Prices, "CountList", "TntCheckListBox5", PriceLists, "0", "Item#"},
    {Categories, "Edit_1", "Edit88", Text, "6755"},
    {Prices, "Edit_1", "ComboBox4", Text, ""},
    {Prices, "Edit_2", "ComboBox5", Text, ""},
    {Prices, "Edit_3", "ComboBox6", Text, ""},
    {Prices, "Edit_4", "ComboBox7", Text, ""},
    {Prices, "Edit_5", "ComboBox8", Text, ""},
    {Prices, "Edit_6", "ComboBox13", Text, ""},
    {Prices, "Edit_7", "ComboBox9", Text, ""},
    {Prices, "Edit_8", "ComboBox10", Text, ""},
    {Prices, "Edit_9", "ComboBox11", Text, ""},
    {Prices, "Edit_10", "ComboBox15", Text, ""},

    {B, "Check_3", "CheckBox9", Checked, "0"},
    {B, "Check_4", "RadioButton1", RadioPair, "1", "RadioButton2"},
    {B, "Check_5", "RadioButton5", RadioPair, "1", "RadioButton6"},
    {B, "Edit_1", "Edit5", Text, "BrandID"},
    {B, "Edit_2", "Edit6", Text, "NameBrand"},
    {B, "Edit_3", "Edit7", Text, "NameInfo"},
    {B, "Edit_4", "Edit8", Text, "ValueInfo"},
    {B, "Edit_5", "Edit9", QuotedText, " | "},
    {B, "Edit_6", "Edit10", QuotedText, ","},

    {C, "Check_3", "CheckBox26", Checked, "0"},
    {C, "Check_4", "CheckBox27", Checked, "0"},
    {C, "Edit_1", "Edit12", Text, "Shop Category"},
    {C, "Edit_2", "Edit13", Text, "StoreNameCategory"},
    {C, "Edit_3", "Edit17", Text, "StoreSytemCategory"},
    {C, "Edit_4", "Edit28", Text, "StoreStandardCategory"},

    {K, "Check_2", "CheckBox13", Checked, "0"},
    {K, "Check_3", "CheckBox14", Checked, "0"},
    {K, "Check_4", "CheckBox23", Checked, "0"},
    {K, "Check_5", "CheckBox24", Checked, "0"},
    {K, "Check_6", "CheckBox15", Checked, "0"},
    {K, "Check_7", "CheckBox16", Checked, "0"},
    {K, "Check_8", "CheckBox17", Checked, "0"},
    {K, "Check_9", "CheckBox18", Checked, "0"},
    {K, "Check_10", "CheckBox25", Checked, "0"},
    {K, "Check_12", "CheckBox20", Checked, "0"},
    {K, "Check_13", "CheckBox21", Checked, "0"},
    {K, "Check_14", "CheckBox22", Checked, "0"},
    {K, "Check_15", "RadioButton7", RadioPair, "1", "RadioButton8"},
    {K, "Check_16", "RadioButton11", RadioPair, "1", "RadioButton12"},
    {K, "Edit_1", "Edit18", Text, "Car Make"},
    {K, "Edit_2", "Edit19", Text, "Model"},
    {K, "Edit_3", "Edit20", Text, "Variant"},
    {K, "Edit_4", "Edit21", Text, "BodyStyle"},
    {K, "Edit_5", "Edit22", Text, "Cars Type"},
    {K, "Edit_6", "Edit23", Text, "Cars Year"},
    {K, "Edit_7", "Edit24", Text, "Engine"},
    {K, "Edit_8", "Edit25", Text, "KType"},
    {K, "Edit_9", "Edit26", Text, "YearFrom"},
    {K, "Edit_10", "Edit27", Text, "YearTo"},
    {K, "Edit_11", "Edit29", Text, "YearBuilt"},
    {K, "Edit_12", "Edit92", Text, "Fitments"},
    {K, "Edit_13", "Edit14", QuotedText, " | "},
    {K, "Edit_14", "Edit15", QuotedText, ","},

    {P, "Check_1", "CheckBox35", Checked, "0"},
    {P, "Check_3", "CheckBox29", Checked, "0"},
    {P, "Check_4", "CheckBox30", Checked, "0"},
    {P, "Check_5", "CheckBox31", Checked, "0"},
    {P, "Check_6", "CheckBox32", Checked, "0"},
    {P, "Check_7", "CheckBox33", Checked, "0"},
    {P, "Check_8", "CheckBox34", Checked, "0"},
    {P, "Check_9", "CheckBox36", Checked, "0"},
    {P, "Check_13", "CheckBox38", Checked, "0"},
    {P, "Check_14", "CheckBox39", Checked, "0"},
    {P, "Check_15", "CheckBox41", Checked, "0"},
    {P, "Check_16", "CheckBox42", Checked, "0"},
    {P, "Check_17", "CheckBox43", Checked, "0"},
    {P, "Check_18", "CheckBox45", Checked, "0"},
    {P, "Check_20", "CheckBox51", Checked, "0"},
    {P, "Check_21", "CheckBox52", Checked, "0"},
    {P, "Check_23", "CheckBox57", Checked, "0"},
    {P, "Check_24", "CheckBox59", Checked, "0"},
    {P, "Check_25", "CheckBox61", Checked, "0"},
    {P, "Check_26", "CheckBox63", Checked, "0"},
    {P, "Check_27", "CheckBox58", Checked, "0"},
    {P, "Check_28", "CheckBox65", Checked, "0"},
    {P, "Check_33", "CheckBox74", Checked, "0"},
    {P, "Check_34", "CheckBox66", Checked, "0"},
    {P, "Check_35", "CheckBox67", Checked, "0"},
    {P, "Check_36", "CheckBox68", Checked, "0"},
    {P, "Check_37", "CheckBox69", Checked, "0"},
    {P, "Check_38", "CheckBox70", Checked, "0"},
    {P, "Check_39", "CheckBox71", Checked, "0"},
    {P, "Check_40", "CheckBox72", Checked, "0"},
    {P, "Check_41", "CheckBox73", Checked, "0"},
    {P, "Check_42", "CheckBox75", Checked, "0"},
    {P, "Check_43", "CheckBox76", Checked, "0"},
    {P, "Check_44", "CheckBox77", Checked, "0"},
    {P, "Check_45", "CheckBox78", Checked, "0"},
    {P, "Check_46", "CheckBox82", Checked, "0"},
    {P, "Check_47", "CheckBox81", Checked, "0"},
    {P, "Check_48", "CheckBox48", Checked, "0"},
    {P, "Check_49", "CheckBox80", Checked, "0"},
    {P, "Check_50", "CheckBox79", Checked, "0"},
    {P, "Check_52", "CheckBox83", Checked, "0"},
    {P, "Check_53", "CheckBox84", Checked, "0"},
    {P, "Check_54", "CheckBox99", Checked, "0"},
    {P, "Check_55", "CheckBox114", Checked, "0"},
    {P, "Check_56", "CheckBox116", Checked, "0"},
    {P, "Check_57", "CheckBox117", Checked, "0"},
    {P, "Check_59", "CheckBox138", Checked, "0"},
    {P, "Check_60", "CheckBox121", Checked, "0"},
    {P, "Check_61", "CheckBox122", Checked, "0"},
    {P, "Check_62", "CheckBox123", Checked, "0"},
    {P, "Check_63", "CheckBox125", Checked, "0"},
    {P, "Check_64", "CheckBox126", Checked, "0"},
    {P, "Check_66", "CheckBox127", Checked, "0"},
    {P, "Check_68", "CheckBox128", Checked, "0"},
    {P, "Check_69", "CheckBox129", Checked, "0"},
    {P, "Check_70", "CheckBox131", Checked, "0"},
    {P, "Check_71", "CheckBox132", Checked, "0"},
    {P, "Check_72", "CheckBox133", Checked, "0"},
    {P, "Check_73", "CheckBox134", Checked, "0"},
    {P, "Check_74", "CheckBox135", Checked, "0"},
    {P, "Check_75", "CheckBox136", Checked, "0"},
    {P, "Check_76", "CheckBox149", Checked, "0"},
    {P, "Check_51", "RadioButton26", RadioPair, "1", "RadioButton27"},
    {P, "Check_58", "RadioButton13", RadioPair, "1", "RadioButton14"},
    {P, "Check_65", "RadioButton15", RadioPair, "1", "RadioButton16"},
    {P, "Check_67", "RadioButton20", RadioPair, "1", "RadioButton21"},
    {P, "Separator", "ComboBox18", Index, "0"},
    {P, "Edit_1", "Edit38", Text, "ItemID"},
    {P, "Edit_2", "Edit30", Text, "SKU"},
    {P, "Edit_3", "Edit31", Text, "BrandID"},
    {P, "Edit_4", "Edit32", Text, "Part Manufacturer"},
    {P, "Edit_5", "Edit33", Text, "Part Manufacturer Number"},
    {P, "Edit_6", "Edit34", Text, "Replacement numbers"},
    {P, "Edit_7", "Edit35", QuotedText, ","},
    {P, "Edit_8", "Edit36", Text, "UPC"},
    {P, "Edit_9", "Edit37", Text, "StatusProduct"},
    {P, "Edit_10", "Edit39", Text, "Category 1"},
    {P, "Edit_12", "Edit41", Text, "Reference OE/OEM Number"},
    {P, "Edit_13", "Edit43", QuotedText, " "},
    {P, "Edit_14", "Edit42", QuotedText, ","},
    {P, "Edit_15", "Edit44", Text, "CriteriaPart"},
    {P, "Edit_16", "Edit46", QuotedText, " : "},
    {P, "Edit_17", "Edit45", QuotedText, ","},
    {P, "Edit_18", "Edit51", Text, "Title"},
    {P, "Edit_19", "Edit50", Text, ""},
    {P, "Edit_20", "Edit52", Text, ""},
    {P, "Edit_21", "Edit53", Text, ""},
    {P, "Edit_22", "Edit54", Text, ""},
    {P, "Edit_23", "Edit55", Text, ""},
    {P, "Edit_24", "Edit56", Text, ""},
    {P, "Edit_25", "Edit57", Text, ""},
    {P, "Edit_26", "Edit58", Text, ""},
    {P, "Edit_27", "Edit75", Text, ""},
    {P, "Edit_28", "Edit59", Text, "Description"},
    {P, "Edit_29", "Edit60", Text, DescriptionService},
    {P, "Edit_30", "Edit61", Text, "&item="},
    {P, "Edit_31", "Edit62", Text, "&category="},
    {P, "Edit_32", "Edit63", Text, "&artid="},
    {P, "Edit_33", "Edit64", Text, "&brandid="},
    {P, "Edit_34", "Edit65", Text, "&brandname="},
    {P, "Edit_35", "Edit66", Text, "&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3"},
    {P, "Edit_36", "Edit67", Text, "desc_ifr"},
    {P, "Edit_37", "Edit68", Text, "10000"},
    {P, "Edit_38", "Edit69", Text, "99%"},
    {P, "Edit_39", "Edit70", Text, "0"},
    {P, "Edit_40", "Edit71", Text, "0"},
    {P, "Edit_41", "Edit72", Text, "0"},
    {P, "Edit_42", "Edit73", Text, "Description of item"},
    {P, "Edit_43", "Edit74", Text, "SellerTags"},
    {P, "Edit_44", "Edit79", Text, "Starting Price"},
    {P, "Edit_45", "Edit80", Text, "Reserve Price"},
    {P, "Edit_46", "Edit81", Text, "Buy It Now Price"},
    {P, "Edit_47", "Edit82", Text, "Quantity"},
    {P, "Edit_48", "Edit83", Text, "0"},
    {P, "Edit_49", "Edit84", Text, "0"},
    {P, "Edit_50", "Edit85", Text, "0"},
    {P, "Edit_51", "Edit86", Text, "0"},
    {P, "Edit_52", "Edit49", Text, "10000"},
    {P, "Edit_53", "Edit91", Text, "10"},
    {P, "Edit_54", "Edit96", Text, "CriteriaName"},
    {P, "Edit_55", "Edit94", Text, "CriteriaValue"},
    {P, "Edit_56", "Edit102", Text, ""},
    {P, "Edit_57", "Edit103", Text, ""},
    {P, "CountList_1", "ListBox1", TitleTokens, "0", "ItemList1#"},
    {P, "CountList_4", "ListBox2", Names, "0", "ItemList4#"},
    {P, "CountList_2", "ValueListEditor3", ValueRows, "0", "ItemList2#"},
    {P, "CountList_3", "ValueListEditor4", ValueRows, "0", "ItemList3#"},

    {I, "Check_1", "CheckBox103", Checked, "0"},
    {I, "Check_3", "CheckBox105", Checked, "0"},
    {I, "Check_4", "CheckBox106", Checked, "0"},
    {I, "Check_5", "CheckBox108", Checked, "0"},
    {I, "Check_6", "CheckBox112", Checked, "0"},
    {I, "Check_7", "CheckBox85", Checked, "0"},
    {I, "Check_11", "CheckBox54", Checked, "0"},
    {I, "Check_12", "CheckBox139", Checked, "0"},
    {I, "Check_10", "CheckBox3", Checked, "1"},
    {I, "Check_8", "RadioButton28", RadioPair, "1", "RadioButton29"},
    {I, "Edit_1", "Edit76", Text, ""},
    {I, "Edit_2", "Edit77", Text, ""},
    {I, "Edit_3", "Edit78", Text, ""},
    {I, "Edit_4", "Edit87", Text, ""},
    {I, "Edit_8", "Edit105", Text, ""},
    {I, "Edit_5", "Edit11", Text, "jpg"},
    {I, "Edit_6", "Edit16", Text, "jpg"},
    {I, "Edit_7", "Edit48", Text, "10000"},

    {U, "Check_1", "CheckBox93", Checked, "0"},
    {U, "Check_3", "CheckBox87", Checked, "0"},
    {U, "Check_4", "CheckBox88", Checked, "0"},
    {U, "Check_5", "CheckBox89", Checked, "0"},
    {U, "Check_6", "CheckBox91", Checked, "0"},
    {U, "Check_11", "CheckBox92", Checked, "0"},
    {U, "Check_13", "CheckBox95", Checked, "0"},
    {U, "Check_14", "CheckBox96", Checked, "0"},
    {U, "Check_15", "CheckBox97", Checked, "0"},
    {U, "Check_16", "CheckBox98", Checked, "0"},
    {U, "Check_18", "CheckBox100", Checked, "0"},
    {U, "Check_19", "CheckBox101", Checked, "0"},
    {U, "Check_22", "CheckBox141", Checked, "0"},
    {U, "Check_23", "CheckBox142", Checked, "0"},
    {U, "Check_25", "CheckBox5", Checked, "1"},
    {U, "Check_26", "CheckBox6", Checked, "1"},
    {U, "Check_27", "CheckBox53", Checked, "1"},
    {U, "Check_31", "CheckBox113", Checked, "0"},
    {U, "Check_32", "CheckBox118", Checked, "0"},
    {U, "Check_33", "CheckBox119", Checked, "0"},
    {U, "Check_34", "CheckBox137", Checked, "0"},
    {U, "Check_35", "CheckBox140", Checked, "0"},
    {U, "Check_36", "CheckBox144", Checked, "0"},
    {U, "Check_37", "CheckBox145", Checked, "0"},
    {U, "Check_8", "RadioButton34", RadioPair, "1", "RadioButton35"},
    {U, "Check_10", "RadioButton32", RadioPair, "1", "RadioButton33"},
    {U, "Check_21", "RadioButton38", RadioPair, "1", "RadioButton39"},
    // Two groups of three radio buttons in two keys each: the pair first, then the third button,
    // which switches the pair off when it is on.
    {U, "Check_9", "RadioButton30", RadioPair, "1", "RadioButton31"},
    {U, "Check_29", "RadioButton9", Checked, "0"},
    {U, "Check_20", "RadioButton36", RadioPair, "1", "RadioButton37"},
    {U, "Check_30", "RadioButton10", Checked, "0"},
    {U, "Edit_1", "Edit95", QuotedText, ","},
    {U, "Edit_2", "Edit97", Text, "ItemCompatibilityList"},
    {U, "Edit_3", "Edit93", QuotedText, "::"},
    {U, "Edit_4", "Edit101", QuotedText, " | "},
    {U, "Edit_5", "Edit98", QuotedText, ","},
    {U, "Edit_6", "Edit100", QuotedText, "::"},
    {U, "Edit_7", "Edit99", Text, "ItemCompatibilityList"},
    {U, "Edit_8", "Edit47", Text, "10000"},
    {U, "Edit_9", "Edit90", Text, "100"},
    {U, "CountList_1", "ValueListEditor6", ValueRows, "0", "ItemList1#"},

    {G, "Check_1", "CheckBox109", Checked, "0"},
    {G, "Check_3", "CheckBox107", Checked, "0"},
    {G, "Check_4", "CheckBox110", Checked, "0"},
    {G, "Check_7", "CheckBox143", Checked, "0"},
    {G, "Check_8", "CheckBox150", Checked, "0"},
    {G, "Check_9", "CheckBox46", Checked, "0"},
    {G, "Check_10", "CheckBox47", Checked, "0"},
    {G, "Check_11", "CheckBox160", Checked, "0"},
    {G, "Check_12", "CheckBox159", Checked, "0"},
    {G, "Check_14", "CheckBox56", Checked, "0"},
    {G, "Check_15", "CheckBox62", Checked, "0"},
    {G, "Check_16", "CheckBox146", Checked, "0"},
    {G, "Check_17", "CheckBox147", Checked, "0"},
    {G, "Check_18", "CheckBox148", Checked, "0"},
    {G, "Check_13", "CheckBox37", Checked, "1"},
    {G, "Edit_1", "Edit40", Text, "10000"},
    {G, "SaveFormat", "ComboBox19", Index, "0"},
    {G, "CountList_1", "ValueListEditor5", ValueRows, "0", "ItemList1#"},
    };
    // clang-format on
    return keys;
}

// Finds the row by the control's own name, by a linear search with letter case counting. Only the
// main control of a row is compared: "RadioButton3" finds ItemNewLineSeparator, but its partner
// "RadioButton4" gives nullptr, because it appears only as an extra name of that row.
const Key* forControl(const QString& control) {
    // The loop variable must stay a reference into the static list; a copy would leave the
    // returned pointer dangling.
    for (const Key& k : all())
        if (control == QLatin1String(k.control))
            return &k;
    // Also reached for the four selection lists, which have no row in all() and are found through
    // selectionSection() instead.
    return nullptr;
}

// The tick lists keep their state in sections of their own, apart from the keys in all(). The flag
// is false for the two brand lists and true for the trade group and parts group lists.
// TntCheckListBox5, the price lists, is not among them: its entries are stored through the
// PriceLists row CountList in all().
const QList<SelectionSection>& selectionSections() {
    // clang-format off
    static const QList<SelectionSection> sections = {
        {"TntCheckListBox1", "CheckOfList_TableBrandOfCars", false},
        {"TntCheckListBox2", "CheckOfList_TableBrandOfParts", false},
        {"TntCheckListBox3", "CheckOfList_TableTradeGroup", true},
        {"TntCheckListBox4", "CheckOfList_TablePartsGroup", true},
    };
    // clang-format on
    return sections;
}

// The counterpart of forControl() for the tick lists: an exact match on the list's control name.
// The pointer refers to the static table, so the caller must not delete it.
const SelectionSection* selectionSection(const QString& list) {
    for (const SelectionSection& s : selectionSections())
        if (list == QLatin1String(s.list))
            return &s;
    // Callers have to test for this: "TntCheckListBox5", for one, is a tick list without an entry
    // here.
    return nullptr;
}

} // namespace EbaySettingsKeys

namespace EbayTitleTokens {

// Each row joins a token word to the check box and the edit field that belong to it. YOURTEXT has
// no edit field and carries nullptr, so code that reads the third value has to test it first. The
// numbers follow no rule that could replace the table: EAN goes with CheckBox63 and Edit57,
// USEINVEHICLES with CheckBox58 and Edit58. Edit51 is left out between Edit50 and Edit52 because
// it holds the column name "Title". Renaming a control means changing it both here and in
// EbaySettingsKeys::all().
const QList<EbayTitleToken>& all() {
    // clang-format off
    static const QList<EbayTitleToken> tokens = {
        {"BRANDNAME", "CheckBox51", "Edit50"},
        {"TRADENUMBER", "CheckBox52", "Edit52"},
        {"NAMEOFPARTS", "CheckBox55", "Edit53"},
        {"LISTOFREPLACEMENTNUMBERS", "CheckBox57", "Edit54"},
        {"LISTCROSSREFERENCENUMBERS", "CheckBox59", "Edit55"},
        {"LISTCRITERIA", "CheckBox61", "Edit56"},
        {"EAN", "CheckBox63", "Edit57"},
        {"USEINVEHICLES", "CheckBox58", "Edit58"},
        {"YOURTEXT", "CheckBox74", nullptr},
    };
    // clang-format on
    return tokens;
}

} // namespace EbayTitleTokens
