// Windows only: tilebank.dll as its callers use it: loaded with LoadLibrary,
// exports taken by ordinal, and called from assembly in the register
// convention (EAX, EDX, ECX, one argument on the stack removed by the callee).
// Built for the 32-bit target only.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "GridData.h"

// Calls `fn` with EAX, EDX and ECX loaded and `stackArg` pushed, and stores in
// *espDelta how far ESP ended from where it was before the push: 0 when the
// callee removed its argument. Returns EAX. CallRegister0 calls with nothing
// pushed and no register set up.
extern "C" uint32_t CallRegister4(const void* fn, uint32_t eax, uint32_t edx, uint32_t ecx,
                                  uint32_t stackArg, int32_t* espDelta);
extern "C" uint32_t CallRegister0(const void* fn, int32_t* espDelta);

asm(R"(
  .text
  .globl _CallRegister4
_CallRegister4:
  pushl %ebp
  movl  %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl  8(%ebp), %ebx
  movl  12(%ebp), %eax
  movl  16(%ebp), %edx
  movl  20(%ebp), %ecx
  movl  %esp, %esi
  pushl 24(%ebp)
  call  *%ebx
  movl  %esp, %edi
  subl  %esi, %edi
  movl  28(%ebp), %ecx
  movl  %edi, (%ecx)
  movl  %esi, %esp
  popl  %edi
  popl  %esi
  popl  %ebx
  popl  %ebp
  ret

  .globl _CallRegister0
_CallRegister0:
  pushl %ebp
  movl  %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl  8(%ebp), %ebx
  movl  %esp, %esi
  call  *%ebx
  movl  %esp, %edi
  subl  %esi, %edi
  movl  12(%ebp), %ecx
  movl  %edi, (%ecx)
  movl  %esi, %esp
  popl  %edi
  popl  %esi
  popl  %ebx
  popl  %ebp
  ret
)");

namespace {

constexpr uint8_t kCanary = 0x5A;

// The library loaded afresh for each test, so each starts with the module
// state of a first load.
class Tilebank : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gridtest::Data().Loaded()) << "grid data files missing next to the test";
    module_ = LoadLibraryW(L"tilebank.dll");
    ASSERT_NE(module_, nullptr) << "tilebank.dll not loaded, error " << GetLastError();
    num1_ = reinterpret_cast<const void*>(GetProcAddress(module_, MAKEINTRESOURCEA(1)));
    freedata_ = reinterpret_cast<const void*>(GetProcAddress(module_, MAKEINTRESOURCEA(2)));
    inidata_ = reinterpret_cast<const void*>(GetProcAddress(module_, MAKEINTRESOURCEA(3)));
    ASSERT_TRUE(num1_ && freedata_ && inidata_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  uint32_t Inidata() {
    int32_t delta = -1;
    const uint32_t result = CallRegister0(inidata_, &delta);
    EXPECT_EQ(delta, 0) << "inidata left ESP moved";
    return result;
  }
  void Freedata() {
    int32_t delta = -1;
    CallRegister0(freedata_, &delta);
    EXPECT_EQ(delta, 0) << "freedata left ESP moved";
  }
  // The stack argument carries a value the library must ignore.
  uint32_t Num1(uint32_t offset, int32_t count, uint8_t* buffer) {
    int32_t delta = -1;
    const uint32_t result = CallRegister4(
        num1_, offset, static_cast<uint32_t>(count),
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer)), 0xDEADBEEF, &delta);
    EXPECT_EQ(delta, 0) << "num1 did not remove its stack argument";
    return result;
  }
  bool DecodesAsSource(const gridtest::GridEntry& g) {
    std::vector<uint8_t> buffer(g.cells + 8, kCanary);
    Num1(g.offset, static_cast<int32_t>(g.cells), buffer.data());
    const std::vector<uint8_t> source = data_.SourceCells(g);
    return std::equal(source.begin(), source.end(), buffer.begin()) && buffer[g.cells] == kCanary;
  }

  HMODULE module_ = nullptr;
  const void* num1_ = nullptr;
  const void* freedata_ = nullptr;
  const void* inidata_ = nullptr;
  const gridtest::GridData& data_ = gridtest::Data();
};

TEST_F(Tilebank, ExportsByOrdinalAndName) {
  EXPECT_EQ(num1_, reinterpret_cast<const void*>(GetProcAddress(module_, "num1")));
  EXPECT_EQ(freedata_, reinterpret_cast<const void*>(GetProcAddress(module_, "freedata")));
  EXPECT_EQ(inidata_, reinterpret_cast<const void*>(GetProcAddress(module_, "inidata")));
}

TEST_F(Tilebank, InidataTwiceGivesTheResourceAddress) {
  const uint32_t base = Inidata();
  ASSERT_NE(base, 0u);
  EXPECT_EQ(Inidata(), base);
  // The address is that of the resource "BIN2" (language 2052) of the
  // library's own image, and it holds the generated data.
  const HRSRC info = FindResourceExW(module_, L"BIN", L"BIN2", 2052);
  ASSERT_NE(info, nullptr);
  const void* resource = LockResource(LoadResource(module_, info));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(resource), base);
  ASSERT_EQ(SizeofResource(module_, info), data_.Encoded().size());
  EXPECT_EQ(std::memcmp(resource, data_.Encoded().data(), data_.Encoded().size()), 0);
}

TEST_F(Tilebank, Num1BeforeInidataDecodesNothing) {
  std::vector<uint8_t> buffer(64, kCanary);
  EXPECT_EQ(Num1(0, 64, buffer.data()), 0u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, kCanary));
}

TEST_F(Tilebank, Num1ReturnsTheGridAddress) {
  const uint32_t base = Inidata();
  const auto& first = data_.Grids().front();
  std::vector<uint8_t> buffer(first.cells + 8, kCanary);
  EXPECT_EQ(Num1(0, static_cast<int32_t>(first.cells), buffer.data()), base);
  const auto& g = data_.Grids()[data_.Grids().size() / 2];
  buffer.assign(g.cells + 8, kCanary);
  EXPECT_EQ(Num1(g.offset, static_cast<int32_t>(g.cells), buffer.data()), base + g.offset);
  // Past the data: nothing decoded, the address all the same.
  const uint32_t past = static_cast<uint32_t>(data_.Encoded().size()) + 10;
  buffer.assign(64, kCanary);
  EXPECT_EQ(Num1(past, 64, buffer.data()), base + past);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, kCanary));
}

TEST_F(Tilebank, Num1AfterFreedataStillDecodes) {
  Inidata();
  Freedata();
  Freedata();
  EXPECT_TRUE(DecodesAsSource(data_.Grids().front()));
  EXPECT_TRUE(DecodesAsSource(data_.Grids().back()));
}

TEST_F(Tilebank, SampleOfGridsDecodesToTheGeneratorsCells) {
  Inidata();
  const auto& grids = data_.Grids();
  for (size_t i = 0; i < grids.size(); i += 13)
    EXPECT_TRUE(DecodesAsSource(grids[i])) << grids[i].id;
  EXPECT_TRUE(DecodesAsSource(grids.back()));
  Freedata();
}

}  // namespace
