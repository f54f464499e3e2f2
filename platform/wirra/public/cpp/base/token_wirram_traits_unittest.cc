/*
 * Checks how the two token types travel: what a written record holds, and which records are read
 * back. Each test writes a token to a message and passes it to ValidateAndRead; some look at or
 * overwrite the halves in the message through MutableRecord in between. The two types differ on
 * zero, which base::Token keeps and base::UnguessableToken refuses.
 */
#include <optional>

#include "base/dcheck_is_on.h"
#include "base/token.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "platform/wirra/public/wirram/base/token.wirram.h"
#include "platform/wirra/public/wirram/base/unguessable_token.wirram.h"
#include "wirra/public/cpp/base/token_wirram_traits.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace wirra_base {
namespace {

using test::MutableRecord;
using test::ValidateAndRead;
using test::WriteRecord;
using wirram::TokenDataView;
using wirram::UnguessableTokenDataView;

TEST(WirraBaseTokenTest, UnguessableTokenRoundTripsAsTwoHalves) {
  const base::UnguessableToken token = base::UnguessableToken::Create();
  wirra::Message message = WriteRecord<UnguessableTokenDataView>(token);
  // The two uint64 halves take 16 of these bytes, which leaves 8 for the rest of the record.
  ASSERT_EQ(message.payload_num_bytes(), 24u);
  EXPECT_EQ(MutableRecord<UnguessableTokenDataView>(message)->high,
            token.GetHighForSerialization());
  EXPECT_EQ(MutableRecord<UnguessableTokenDataView>(message)->low,
            token.GetLowForSerialization());
  base::UnguessableToken read;
  ASSERT_TRUE(ValidateAndRead<UnguessableTokenDataView>(message, &read));
  EXPECT_EQ(read, token);
}

TEST(WirraBaseTokenTest, ZeroUnguessableTokenFromTheWireIsRefused) {
  wirra::Message message = WriteRecord<UnguessableTokenDataView>(base::UnguessableToken::Create());
  // The zeros are patched into a finished message because the traits refuse to write an empty
  // token where DCHECKs are on.
  MutableRecord<UnguessableTokenDataView>(message)->high = 0;
  MutableRecord<UnguessableTokenDataView>(message)->low = 0;
  base::UnguessableToken read;
  EXPECT_FALSE(ValidateAndRead<UnguessableTokenDataView>(message, &read));
  // One zero half is still a token.
  MutableRecord<UnguessableTokenDataView>(message)->low = 1;
  EXPECT_TRUE(ValidateAndRead<UnguessableTokenDataView>(message, &read));
  EXPECT_EQ(read.GetLowForSerialization(), 1u);
}

#if DCHECK_IS_ON()
// The empty token means "none": it is written only as a null nullable field.
TEST(WirraBaseTokenTest, WritingTheEmptyTokenIsASenderError) {
  EXPECT_DEATH(WriteRecord<UnguessableTokenDataView>(base::UnguessableToken()),
               "the empty token is written only as a null optional");
}
#endif

TEST(WirraBaseTokenTest, TokenKeepsEveryValueIncludingZero) {
  for (const base::Token& token : {base::Token(), base::Token(~0ull, 1), base::Token(7, 0)}) {
    wirra::Message message = WriteRecord<TokenDataView>(token);
    // Starts from a value that is none of the three cases, so a reader that left it untouched
    // would fail the comparison.
    base::Token read(1, 1);
    ASSERT_TRUE(ValidateAndRead<TokenDataView>(message, &read));
    EXPECT_EQ(read, token);
  }
}

}  // namespace
}  // namespace wirra_base
