// The web service of NFS-e system 30 (SP0032): one SOAP 1.1 document/literal operation, Nfse.Execute, that takes
// an operation code (1 send, 2 cancel, 3 consult), the municipal login, the MD5 of the municipal password and the
// request document as text, and answers the city's message text.
#pragma once

#include "framework/nfse/WsdlServico.h"

namespace nSP0032
{
inline constexpr const char *Namespace = "nfse";
inline constexpr const char *SoapAction = "nfseaction/ANFSE.Execute";
} // namespace nSP0032

class TWsdlServicoSP0032 : public TWsdlServico
{
  public:
    // The password is kept only as its lower-case hexadecimal MD5 digest, which is what the city checks; the digest
    // is masked in the exchange logs like the password itself.
    TWsdlServicoSP0032(TnWsdlServicoParams params, const QString &login, const QString &senha);
    QString Chamar(const QString &xml) override;
    int Operacao() const { return FOperacao; }

  protected:
    int FOperacao = 0;

  private:
    QString FUsuario, FSenha;
    bool FSenhaVazia = true;
};

// The operation clients: each sends its operation code.
template <int Codigo> class TWsdlServicoSP0032Operacao : public TWsdlServicoSP0032
{
  public:
    using TWsdlServicoSP0032::TWsdlServicoSP0032;
    QString Chamar(const QString &xml) override
    {
        FOperacao = Codigo;
        return TWsdlServicoSP0032::Chamar(xml);
    }
};
using TWsdlServicoSP0032Enviar = TWsdlServicoSP0032Operacao<1>;
using TWsdlServicoSP0032Cancelar = TWsdlServicoSP0032Operacao<2>;
using TWsdlServicoSP0032Consultar = TWsdlServicoSP0032Operacao<3>;

// The client parameters of an office: the address under `chave` (the send address when that key is empty), the
// environment and the configuration's secrets.
TnWsdlServicoParams ParametrosSP0032(int codigoEscrit, const QString &chave, const QString &descricao,
                                     const QString &pastaLog);
