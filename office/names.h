// The names LibreOffice knows the extension's parts by. The type, the
// filter and the implementations are named again in the configuration
// (xywreader.components, Types.xcu, Filters.xcu), which CMake writes from
// these same values (office/CMakeLists.txt).
#pragma once

namespace xyw::office {

inline constexpr char kFilterImplementation[] = XYW_OFFICE_FILTER_IMPLEMENTATION;
inline constexpr char kDetectionImplementation[] = XYW_OFFICE_DETECTION_IMPLEMENTATION;
// The type that detection answers with.
inline constexpr char kTypeName[] = XYW_OFFICE_TYPE_NAME;

} // namespace xyw::office
