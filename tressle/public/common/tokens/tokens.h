// Typed forms of the rendering engine's unguessable tokens: a token of one
// kind does not convert into a token of another.

#ifndef TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_H_
#define TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_H_

#include "base/types/token_type.h"

namespace tressle {

using DocumentToken = base::TokenType<class DocumentTokenTypeMarker>;
using LocalFrameToken = base::TokenType<class LocalFrameTokenTypeMarker>;
using RemoteFrameToken = base::TokenType<class RemoteFrameTokenTypeMarker>;
using DedicatedWorkerToken = base::TokenType<class DedicatedWorkerTokenTypeMarker>;
using ServiceWorkerToken = base::TokenType<class ServiceWorkerTokenTypeMarker>;
using SharedWorkerToken = base::TokenType<class SharedWorkerTokenTypeMarker>;
using AnimationWorkletToken = base::TokenType<class AnimationWorkletTokenTypeMarker>;
using AudioWorkletToken = base::TokenType<class AudioWorkletTokenTypeMarker>;
using PaintWorkletToken = base::TokenType<class PaintWorkletTokenTypeMarker>;
using ShadowRealmToken = base::TokenType<class ShadowRealmTokenTypeMarker>;

}  // namespace tressle

#endif  // TRESSLE_PUBLIC_COMMON_TOKENS_TOKENS_H_
