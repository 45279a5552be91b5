// zdefs' signing commands through the command table, with real OpenSSL keys: a key pair
// made by keygen, sets signed by sign, and verify's verdict on good and spoilt files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/crypto/text_cipher.h"
#include "core/definitions/load_definitions.h"
#include "tests/fakes/fake_activity_log.h"
#include "tests/fakes/fake_http.h"
#include "tests/unit/definitions/wire_text.h"
#include "tests/unit/tools/zdefs_run.h"
#include "tools/zdefs/command.h"
#include "core/definitions/signature_form.h"
#include "core/definitions/signature_text.h"
#include "tools/zdefs/signing/file_bytes.h"
#include "tools/zdefs/signing/openssl_signatures.h"

namespace zc::zdefs {
namespace {

namespace fs = std::filesystem;

// A folder of its own with two key pairs (A and B) and two signed sets.
class ZdefsSigningTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("zdefs-signing-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    for (const char* name : {"a", "b"}) {
      const Outcome made = Zdefs({"keygen", Path(std::string(name) + ".pem"), Path(std::string(name) + ".pub.pem")});
      ASSERT_EQ(made.status, 0) << made.err;
    }
    ASSERT_TRUE(WriteFileBytes(Path("set.txt"), "@@0A1B@@x@@2C3D@@\r\n"));
    ASSERT_TRUE(WriteFileBytes(Path("other.txt"), "@@0A1B@@y@@2C3D@@\r\n"));
    ASSERT_EQ(Zdefs({"sign", Path("set.txt"), Path("a.pem")}).status, 0);
    ASSERT_EQ(Zdefs({"sign", Path("other.txt"), Path("a.pem")}).status, 0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static std::string Path(const std::string& name) { return (*dir_ / name).string(); }
  static std::string Read(const std::string& name) { return ReadFileBytes(Path(name)).value_or(""); }
  // Writes a file anew (WriteFileBytes never replaces one).
  static void Write(const std::string& name, const std::string& bytes) {
    fs::remove(Path(name));
    ASSERT_TRUE(WriteFileBytes(Path(name), bytes));
  }

  static fs::path* dir_;
};
fs::path* ZdefsSigningTest::dir_ = nullptr;

TEST_F(ZdefsSigningTest, KeygenWritesPemFilesAndPrintsThePublicKeyOnce) {
  EXPECT_EQ(Read("a.pem").rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
  EXPECT_EQ(Read("a.pub.pem").rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
  EXPECT_EQ(fs::status(Path("a.pem")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const Outcome fromPublic = Zdefs({"public-key", Path("a.pub.pem")});
  const Outcome fromPrivate = Zdefs({"public-key", Path("a.pem")});
  ASSERT_EQ(fromPublic.status, 0);
  EXPECT_EQ(fromPublic.out.size(), 129u);
  EXPECT_EQ(fromPublic.out.find_first_not_of("0123456789ABCDEF"), 128u);
  EXPECT_EQ(fromPrivate.out, fromPublic.out);
  EXPECT_NE(Zdefs({"public-key", Path("b.pub.pem")}).out, fromPublic.out);

  // An existing key is never overwritten.
  const std::string before = Read("a.pem");
  const Outcome again = Zdefs({"keygen", Path("a.pem"), Path("c.pub.pem")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("never overwrites"), std::string::npos);
  EXPECT_EQ(Read("a.pem"), before);
  EXPECT_FALSE(FileExists(Path("c.pub.pem")));
}

TEST_F(ZdefsSigningTest, SignWritesRAndSAsHexDigitsBesideTheSet) {
  const std::string sig = Read("set.txt.sig");
  ASSERT_EQ(sig.size(), 129u);
  EXPECT_EQ(sig.find_first_not_of("0123456789ABCDEF"), 128u);
  EXPECT_EQ(sig.back(), '\n');
  EXPECT_NE(Read("other.txt.sig"), sig);
}

TEST_F(ZdefsSigningTest, VerifyAcceptsOnlyTheSignersSignatureOfTheExactBytes) {
  const std::string set = Read("set.txt");
  const std::string sig = Read("set.txt.sig");
  auto flipped = [](std::string bytes, size_t at) {
    bytes[at] = bytes[at] == '0' ? '1' : '0';
    return bytes;
  };
  std::string lower = sig;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  struct Case {
    const char* what;
    std::string set;
    std::string signature;
    std::string key;  // file name of the public key
    int status;
    const char* message;  // in stdout for 0, in stderr otherwise
  };
  const Case cases[] = {
      {"the signer's signature", set, sig, "a.pub.pem", 0, "good signature"},
      {"the same digits in lower case", set, lower, "a.pub.pem", 0, "good signature"},
      {"the private key's public half", set, sig, "a.pem", 0, "good signature"},
      {"a flipped byte in the set", flipped(set, 4), sig, "a.pub.pem", 1, "is not the signature of"},
      {"a byte more in the set", set + "\n", sig, "a.pub.pem", 1, "is not the signature of"},
      {"a flipped digit in r", set, flipped(sig, 10), "a.pub.pem", 1, "is not the signature of"},
      {"a flipped digit in s", set, flipped(sig, 100), "a.pub.pem", 1, "is not the signature of"},
      {"a truncated signature", set, sig.substr(0, 120), "a.pub.pem", 1, "it holds 120 characters"},
      {"an empty signature", set, "", "a.pub.pem", 1, "it is empty"},
      {"the signature of another set", set, Read("other.txt.sig"), "a.pub.pem", 1, "is not the signature of"},
      {"another key", set, sig, "b.pub.pem", 1, "is not the signature of"},
      // r is as likely high as low: refused either as the wrong signature or for its form.
      {"r and s swapped", set, sig.substr(64, 64) + sig.substr(0, 64), "a.pub.pem", 1, "case.sig is not"},
      {"r and s zero", set, std::string(128, '0'), "a.pub.pem", 1, "is not the signature of"},
      {"r and s all ones (above the group order)", set, std::string(128, 'F'), "a.pub.pem", 1, "its s is high"},
      {"a key file that holds no key", set, sig, "set.txt", 2, "not a PEM public key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("case.txt", c.set);
    Write("case.sig", c.signature);
    const Outcome o = Zdefs({"verify", Path("case.txt"), Path("case.sig"), Path(c.key)});
    EXPECT_EQ(o.status, c.status);
    const std::string& text = c.status == 0 ? o.out : o.err;
    EXPECT_NE(text.find(c.message), std::string::npos) << o.out << o.err;
  }
}

TEST_F(ZdefsSigningTest, BadArgumentsAndUnreadableFilesExitWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {"keygen"},
      {"keygen", Path("x.pem")},
      {"keygen", Path("x.pem"), Path("x.pem")},
      {"sign", Path("set.txt")},
      {"sign", Path("missing.txt"), Path("a.pem")},
      {"sign", Path("set.txt"), Path("a.pub.pem")},  // a public key cannot sign
      {"verify", Path("set.txt"), Path("set.txt.sig")},
      {"verify", Path("set.txt"), Path("missing.sig"), Path("a.pub.pem")},
      {"public-key"},
      {"public-key", Path("missing.pem")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " with " + std::to_string(args.size() - 1) + " argument(s)");
    const Outcome o = Zdefs(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(o.err.empty());
  }
  EXPECT_FALSE(FileExists(Path("x.pem")));
}

// For every signature (r, s) the pair (r, n - s) verifies too; only the low form is
// written and accepted, by zdefs and by the program alike.
TEST_F(ZdefsSigningTest, OnlyTheLowSFormIsWrittenAndAccepted) {
  const std::string wire = ToUtf8(testing_util::WireText(testing_util::PlainDefinitions{}));
  fakes::FakeFailureReporter reporter;
  ConstantTexts texts(reporter);
  std::string keyDigits = Zdefs({"public-key", Path("a.pub.pem")}).out;
  keyDigits.pop_back();
  const Text storedKey = EncryptText(FromAscii(keyDigits), kTextKey, reporter);
  OpenSslSignatures openssl;
  const Text address = texts.Get(enc::DefinitionsAddress);
  // About half of all signatures come out of OpenSSL with a high s: sixteen sets make
  // missing one unlikely (1 in 65536).
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const std::string set = wire + std::string(static_cast<size_t>(i), '\n');
    Write("low.txt", set);
    fs::remove(Path("low.txt.sig"));
    ASSERT_EQ(Zdefs({"sign", Path("low.txt"), Path("a.pem")}).status, 0);
    Text problem;
    const std::optional<P256Signature> low = ReadSignatureText(Read("low.txt.sig"), problem);
    ASSERT_TRUE(low);
    EXPECT_TRUE(HasLowS(*low));
    // The other valid form, (r, n - s), computed here by hand.
    P256Signature highForm = *low;
    {
      static constexpr uint8_t kOrder[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                             0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};
      int borrow = 0;
      for (int b = 31; b >= 0; --b) {
        int d = kOrder[b] - (*low)[32 + b] - borrow;
        borrow = d < 0;
        highForm[32 + b] = static_cast<uint8_t>(d < 0 ? d + 256 : d);
      }
    }
    EXPECT_FALSE(HasLowS(highForm));
    EXPECT_EQ(WithLowS(highForm), *low);
    EXPECT_EQ(openssl.VerifyP256(ReadPublicKeyText(FromAscii(keyDigits), problem).value(), set, highForm).verdict,
              SignatureVerdict::Valid)
        << "the high form is a valid ECDSA signature";
    Write("high.sig", WriteP256Hex(highForm) + "\n");
    const Outcome o = Zdefs({"verify", Path("low.txt"), Path("high.sig"), Path("a.pub.pem")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("its s is high"), std::string::npos) << o.err;
    EXPECT_EQ(Zdefs({"verify", Path("low.txt"), Path("low.txt.sig"), Path("a.pub.pem")}).status, 0);

    fakes::FakeHttp http;
    http.rawBodies[address] = set;
    http.rawBodies[address + u".sig"] = WriteP256Hex(highForm);
    DefinitionsSet parsed;
    EXPECT_EQ(LoadDefinitions(http, texts, parsed, DefinitionsSigner(storedKey, openssl)).error,
              DefinitionsError::SignatureMalformed);
  }
}

// A file or link planted where zdefs writes makes the command fail; the key never
// reaches a file someone else made, and nothing is replaced.
TEST_F(ZdefsSigningTest, PlantedFilesAndLinksMakeTheWriteFailWithoutLeakingTheKey) {
  Write("planted-target.txt", "someone else's file");
  struct Case {
    const char* what;
    void (*plant)();
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"a file at the key's temporary name", [] { Write("k1.pem.tmp", "planted"); },
       {"keygen", Path("k1.pem"), Path("k1.pub.pem")}},
      {"a link at the key's temporary name",
       [] { fs::create_symlink(Path("planted-target.txt"), Path("k2.pem.tmp")); },
       {"keygen", Path("k2.pem"), Path("k2.pub.pem")}},
      {"a dangling link at the key's temporary name",
       [] { fs::create_symlink(Path("nowhere.txt"), Path("k3.pem.tmp")); },
       {"keygen", Path("k3.pem"), Path("k3.pub.pem")}},
      {"a link at the key's own name", [] { fs::create_symlink(Path("nowhere2.txt"), Path("k4.pem")); },
       {"keygen", Path("k4.pem"), Path("k4.pub.pem")}},
      {"a signature already there", [] { Write("set2.txt", "@@x@@\r\n"), Write("set2.txt.sig", "old"); },
       {"sign", Path("set2.txt"), Path("a.pem")}},
      {"a link at the signature's temporary name",
       [] { Write("set3.txt", "@@y@@\r\n"), fs::create_symlink(Path("planted-target.txt"), Path("set3.txt.sig.tmp")); },
       {"sign", Path("set3.txt"), Path("a.pem")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    const Outcome o = Zdefs(c.args);
    EXPECT_NE(o.status, 0);
    EXPECT_FALSE(o.err.empty());
    EXPECT_EQ(Read("planted-target.txt"), "someone else's file");
    EXPECT_FALSE(fs::exists(Path("nowhere.txt")));
    EXPECT_FALSE(fs::exists(Path("nowhere2.txt")));
  }
  EXPECT_EQ(Read("k1.pem.tmp"), "planted");
  EXPECT_EQ(Read("set2.txt.sig"), "old");
  for (const char* name : {"k1.pem", "k2.pem", "k3.pem", "k1.pub.pem", "k2.pub.pem", "k3.pub.pem", "k4.pub.pem"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path(name)))) << name;
  }
}

// The program's own check (the core's decision, OpenSSL in the platform's place) takes
// what zdefs made: keygen's printed key as the build option and sign's .sig as served.
TEST_F(ZdefsSigningTest, TheProgramsCheckTakesKeygensKeyAndSignsSignature) {
  const std::string wire = ToUtf8(testing_util::WireText(testing_util::PlainDefinitions{}));
  Write("wire.txt", wire);
  ASSERT_EQ(Zdefs({"sign", Path("wire.txt"), Path("a.pem")}).status, 0);
  std::string keyDigits = Zdefs({"public-key", Path("a.pub.pem")}).out;
  keyDigits.pop_back();  // the line end

  fakes::FakeFailureReporter reporter;
  ConstantTexts texts(reporter);
  const Text storedKey = EncryptText(FromAscii(keyDigits), kTextKey, reporter);
  OpenSslSignatures openssl;
  const Text address = texts.Get(enc::DefinitionsAddress);
  std::string tampered = wire;
  tampered[1] = '#';

  const struct {
    const char* what;
    std::string served;
    DefinitionsError error;
  } cases[] = {
      {"the signed set", wire, DefinitionsError::None},
      {"the set with a byte changed", tampered, DefinitionsError::SignatureWrong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeHttp http;
    http.rawBodies[address] = c.served;
    http.rawBodies[address + u".sig"] = Read("wire.txt.sig");
    DefinitionsSet set;
    const DefinitionsResult result = LoadDefinitions(http, texts, set, DefinitionsSigner(storedKey, openssl));
    EXPECT_EQ(result.error, c.error) << ToUtf8(DescribeDefinitionsResult(result));
  }
}

}  // namespace
}  // namespace zc::zdefs
