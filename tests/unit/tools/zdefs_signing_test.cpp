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
  static void Write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(Path(name), bytes)); }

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
      {"r and s swapped", set, sig.substr(64, 64) + sig.substr(0, 64), "a.pub.pem", 1, "is not the signature of"},
      {"r and s zero", set, std::string(128, '0'), "a.pub.pem", 1, "is not the signature of"},
      {"r and s all ones (above the group order)", set, std::string(128, 'F'), "a.pub.pem", 1,
       "is not the signature of"},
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
