// Windows only: module resources and the library's exports.
#include "gridlib/map.h"

#include <windows.h>

#include <new>

#include "gridlib/GridDecode.h"

namespace gridlib {

ResourceStream* GridStream = nullptr;
const uint8_t* GridBase = nullptr;
uint32_t GridSize = 0;

namespace {

// The image that holds this code: tilebank.dll, or the program when the unit
// is linked in statically. Asking by address needs no handle saved at load.
HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

constexpr WORD kGridLanguage = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);  // 2052

}  // namespace

ResourceStream* OpenGridResource() {
  const HMODULE module = OwnModule();
  if (!module) return nullptr;
  const HRSRC info = FindResourceExW(module, L"BIN", L"BIN2", kGridLanguage);
  if (!info) return nullptr;
  const HGLOBAL loaded = LoadResource(module, info);
  const void* memory = loaded ? LockResource(loaded) : nullptr;
  if (!memory) return nullptr;
  return new (std::nothrow)
      ResourceStream(static_cast<const uint8_t*>(memory), SizeofResource(module, info));
}

const uint8_t* DecodeGrid(const uint8_t* source, int32_t count, uint8_t* buffer) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(GridBase);
  const uintptr_t at = reinterpret_cast<uintptr_t>(source);
  if (base != 0 && at >= base && at - base < GridSize) {
    DecodeCells(source, GridSize - (at - base), count, buffer);
  }
  return source;
}

const uint8_t* InitData() {
  if (!GridStream) {
    GridStream = OpenGridResource();
    if (GridStream) {
      GridBase = GridStream->Memory();
      GridSize = GridStream->Size();
    }
  }
  return GridBase;
}

void FreeData() {
  delete GridStream;
  GridStream = nullptr;
}

const uint8_t* DecodeAt(uint32_t offset, int32_t count, uint8_t* buffer) {
  if (!GridBase) return nullptr;
  // Address arithmetic as the caller does it: an offset past the data gives
  // an address past the data, which DecodeGrid then leaves alone.
  const auto source =
      reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(GridBase) + offset);
  return DecodeGrid(source, count, buffer);
}

}  // namespace gridlib

#if defined(__i386__)
extern "C" {

TILEBANK_REGISTER const uint8_t* num1(uint32_t offset, int32_t count, uint8_t* buffer,
                                      uint32_t /*unused*/) {
  return gridlib::DecodeAt(offset, count, buffer);
}

TILEBANK_REGISTER void freedata() {
  gridlib::FreeData();
}

TILEBANK_REGISTER const uint8_t* inidata() {
  return gridlib::InitData();
}

}  // extern "C"
#endif
