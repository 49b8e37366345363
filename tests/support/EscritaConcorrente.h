// Another user's write on a connection of its own, in a thread: the write runs inside a transaction that is left open
// for a while after the test goes on, then commits. The constructor returns once the write is done but not committed.
#pragma once

#include "framework/data/Connection.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

class TnEscritaConcorrente
{
  public:
    TnEscritaConcorrente(const TnDMConexao::Params &params, std::function<void(TnDMConexao &)> escrever,
                         std::chrono::milliseconds aberta = std::chrono::milliseconds(400))
    {
        std::promise<void> pronto;
        std::future<void> escrito = pronto.get_future();
        FThread = std::thread([params, escrever = std::move(escrever), aberta, &pronto] {
            TnDMConexao con;
            con.Open(params);
            con.StartTransaction();
            escrever(con);
            pronto.set_value();
            std::this_thread::sleep_for(aberta);
            con.Commit();
            con.Close();
        });
        escrito.wait();
    }
    ~TnEscritaConcorrente() { Esperar(); }
    TnEscritaConcorrente(const TnEscritaConcorrente &) = delete;
    TnEscritaConcorrente &operator=(const TnEscritaConcorrente &) = delete;

    // Waits until the other user has committed.
    void Esperar()
    {
        if (FThread.joinable())
            FThread.join();
    }

  private:
    std::thread FThread;
};
