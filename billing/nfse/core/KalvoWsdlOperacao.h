// One operation of a city's web service as a client of its own. The city's service class knows how its envelope
// is made, posted and read (its protected `Operar(xml, nome)`); each operation is that class with the operation's
// name (or request element) fixed:
//   class TWsdlServicoX : public TWsdlServico {
//     public:
//       using TWsdlServico::TWsdlServico;
//     protected:
//       QString Operar(const QString &xml, const QString &nome);
//   };
//   using TWsdlServicoEnviarX = TnWsdlOperacao<TWsdlServicoX, "RecepcionarLoteRps">;
//   TWsdlServicoEnviarX ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(lote);
// A service whose operations each need a second name (the interface or port an operation belongs to, the member
// its request travels in) takes it as the third argument, and its `Operar(xml, nome, segundo)` is called:
//   using TWsdlServicoEnviarY = TnWsdlOperacao<TWsdlServicoY, "RecepcionarLoteRps", "INFSEGeracao">;
//
// TnInterfaceNfseV3 gives a service interface the twelve operations of the ABRASF 1.0 version-3 services
// (CancelarNfse ... RecepcionarLoteRpsV3), each handing its name, header (the V3 ones) and message to the
// interface's own `Chamar(operacao, cabec, msg)`.
#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>

// An operation's name as a template argument.
template <std::size_t N> struct TnNomeOperacaoWsdl {
    char Texto[N];
    constexpr TnNomeOperacaoWsdl(const char (&nome)[N]) { std::copy_n(nome, N, Texto); }
    static constexpr bool Vazio() { return N <= 1; }
    QString Valor() const { return QString::fromLatin1(Texto, qsizetype(N - 1)); }
};

template <class Servico, TnNomeOperacaoWsdl Nome, TnNomeOperacaoWsdl Segundo = ""> class TnWsdlOperacao : public Servico
{
  public:
    using Servico::Servico;
    QString Chamar(const QString &xml) override
    {
        if constexpr (Segundo.Vazio())
            return this->Operar(xml, Nome.Valor());
        else
            return this->Operar(xml, Nome.Valor(), Segundo.Valor());
    }
};

template <class Interface> class TnInterfaceNfseV3
{
  public:
    // clang-format off
    QString CancelarNfse(const QString &m) { return Op("CancelarNfse", nullptr, m); }
    QString CancelarNfseV3(const QString &c, const QString &m) { return Op("CancelarNfseV3", &c, m); }
    QString ConsultarLoteRps(const QString &m) { return Op("ConsultarLoteRps", nullptr, m); }
    QString ConsultarLoteRpsV3(const QString &c, const QString &m) { return Op("ConsultarLoteRpsV3", &c, m); }
    QString ConsultarNfse(const QString &m) { return Op("ConsultarNfse", nullptr, m); }
    QString ConsultarNfsePorRps(const QString &m) { return Op("ConsultarNfsePorRps", nullptr, m); }
    QString ConsultarNfsePorRpsV3(const QString &c, const QString &m) { return Op("ConsultarNfsePorRpsV3", &c, m); }
    QString ConsultarNfseV3(const QString &c, const QString &m) { return Op("ConsultarNfseV3", &c, m); }
    QString ConsultarSituacaoLoteRps(const QString &m) { return Op("ConsultarSituacaoLoteRps", nullptr, m); }
    QString ConsultarSituacaoLoteRpsV3(const QString &c, const QString &m) { return Op("ConsultarSituacaoLoteRpsV3", &c, m); }
    QString RecepcionarLoteRps(const QString &m) { return Op("RecepcionarLoteRps", nullptr, m); }
    QString RecepcionarLoteRpsV3(const QString &c, const QString &m) { return Op("RecepcionarLoteRpsV3", &c, m); }
    // clang-format on

  private:
    QString Op(const char *operacao, const QString *cabec, const QString &msg)
    {
        return static_cast<Interface &>(*this).Chamar(QString::fromLatin1(operacao), cabec, msg);
    }
};
