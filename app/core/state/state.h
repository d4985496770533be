#pragma once
// The reactive state container: include this header.
//
// Providers are global objects defined in headers; a provider's identity is its address (they cannot be
// copied). Values live in a ProviderContainer; everything runs on the UI thread.
//
//   // Plain: a value or a service object. read/watch give T& (a service is used through it). The
//   // function may return T (built in place), std::unique_ptr<T> or std::shared_ptr<T>.
//   inline const auto apiClientProvider = Provider<ApiClient>([](Ref&) { return std::make_unique<ApiClient>(); });
//   inline const auto ventasRepositoryProvider = Provider<VentasRepository>(
//       [](Ref& ref) { return VentasRepository(ref.watchShared(apiClientProvider)); });
//
//   // Future: watched as AsyncValue<T>; rebuilt when what it watched changes; only the newest
//   // evaluation lands; a failure is retried (see RetryPolicy).
//   inline const auto ventasListProvider = FutureProvider<QList<VentaModel>>(
//       [](Ref& ref) -> QCoro::Task<QList<VentaModel>> {
//           const auto filtros = ref.watch(ventasFiltrosProvider);
//           co_return co_await ref.read(ventasRepositoryProvider).listar(filtros);
//       });
//
//   // Family: one instance per argument (==, and qHash/std::hash when there is one).
//   inline const auto ventaDetailProvider = FutureProviderFamily<VentaModel, QString>(
//       [](Ref& ref, const QString& id) -> QCoro::Task<VentaModel> {
//           co_return co_await ref.read(ventasRepositoryProvider).ver(id);
//       });
//   ref.watch(ventaDetailProvider(id));  ref.invalidate(ventaDetailProvider);  // the whole family
//
//   // Auto-dispose: disposed one event-loop turn after the last listener leaves (swapping two pages that
//   // watch it keeps it). Everything else is kept for the container's life.
//   inline const auto duenosProvider = FutureProvider<QList<DuenoModel>>(...).autoDispose();
//
//   // Stream: emits several values over time through a sink; disconnect in ref.onDispose.
//   inline const auto pendientesProvider = StreamProvider<int>([](Ref& ref, StreamSink<int> sink) {
//       auto c = QObject::connect(..., [sink](int n) { sink.add(n); });
//       ref.onDispose([c] { QObject::disconnect(c); });
//   });
//
//   // Notifier: a class holding state; setState notifies listeners synchronously (always).
//   class CartNotifier : public Notifier<QList<CartItem>> {
//   public:
//       QList<CartItem> build(Ref&) override { return {}; }
//       void vaciar() { setState({}); }
//   };
//   inline const auto cartProvider = NotifierProvider<CartNotifier>();
//   ref.read(cartProvider.notifier()).vaciar();
//
//   // Async notifier: build is a coroutine; state is AsyncValue<State>; a method's state wins over a
//   // build still pending. Hold keepAlive() across co_await (it also keeps what ref() read) and check
//   // mounted() after it.
//   class AuthController : public AsyncNotifier<std::optional<UserModel>> {
//   public:
//       QCoro::Task<std::optional<UserModel>> build(Ref& ref) override {
//           co_return co_await ref.read(authRepositoryProvider).tryAutoLogin();
//       }
//       QCoro::Task<void> logout() {
//           auto self = keepAlive();
//           co_await ref().read(authRepositoryProvider).logout();
//           if (mounted()) setData(std::nullopt);
//       }
//   };
//   inline const auto authControllerProvider = AsyncNotifierProvider<AuthController>().retry(reintentoDeSesion());
//
//   // Widgets: a WidgetRef member; its subscriptions end with the widget.
//   WidgetRef m_ref{this};
//   m_ref.watch(ventasListProvider, [this](const AsyncValue<QList<VentaModel>>& v) { render(v); });
//
//   // Tests: a container with overrides and without retries, made current for widgets.
//   ScopedContainer c({.retries = false}, {apiClientProvider.overrideWithValue(fake),
//                                          ventaDetailProvider("7").overrideWithValue(venta)});
//
// Timing: a set value reaches every listener before setState returns, in the order values are set.
// Invalidations and changes of watched providers rebuild the dependents on the next event-loop turn
// when they are listened to or their future is awaited (or at once when one is read before that).
#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "core/state/ref.h"
#include "core/state/retry_policy.h"
#include "core/state/widget_ref.h"
